#pragma once
// Which of the three programs is running: the file-error messages, the help key and the text-store
// header text differ between them.
namespace core {

enum class Program { Tabulon, Quillmark, Vantrel };

}  // namespace core
