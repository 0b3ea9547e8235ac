#pragma once
// Which of the three programs is running: the file-error messages, the help key and the text-store
// header text differ between them.
#include <string>

namespace core {

enum class Program { Tabulon, Quillmark, Vantrel };

// The help key of a program: "Tabulon", "Quillmark" or "Vantrel".
std::string helpKey(Program program);

}  // namespace core
