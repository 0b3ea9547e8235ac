#pragma once
// Starts the outside converter of old survey files, "zentconv" in the program folder, with the
// survey path as its one argument (no shell). When it cannot be started the user is told so.
#include <string>

namespace quillmark {

struct Designer;

// The converter's path: the program folder followed by "/zentconv".
std::string converterPath(const Designer& d);
// True when the converter was started on `surveyPath`; false after the message that it could not be.
bool startConverter(Designer& d, const std::string& surveyPath);

}  // namespace quillmark
