#pragma once
// The HTML definitions file (".idf" beside the survey): the last settings of the HTML options
// dialog, one value a line, 25 lines, each ended by CR LF. Line 1 is the header
// "Orvaliscope HTML Definitions"; texts are written as they stand, check-box states and list
// indexes as a number with one blank before it, colours (R + 256G + 65536B) with a blank before
// and after.
#include <array>
#include <string>
#include <vector>

#include "platform/forms/color.h"

namespace quillmark {

inline constexpr const char* HtmlDefinitionsHeader = "Orvaliscope HTML Definitions";

// What the file holds: the dialog's controls, not the generation settings (a title or picture
// path is kept with its check box even when the box is clear).
struct HtmlDefinitions {
    std::string formAction;
    int titleWanted = 1;
    std::string title;
    int topImageWanted = 0;
    std::string topImage;
    int backImageWanted = 0;
    std::string backImage;
    // page background, page text, link, visited link, question background, question text,
    // answer background, answer text
    std::array<forms::Color, 8> colours{};
    int suppressQuestionNumbers = 1;
    int includeAddress = 0;
    int preExpire = 0;
    int noCache = 0;
    int singleFormat = 2;      // 0 .. 2
    int multipleFormat = 2;    // 0 .. 2
    int dualFormat = 0;        // 0 .. 1
    std::string fileName;
    std::string borderWidth = "0";   // "0" .. "5"
    bool operator==(const HtmlDefinitions&) const = default;
};

// The 25 lines of the file, each with its CR LF.
std::string definitionsText(const HtmlDefinitions& d);

// Puts the values of lines 2 to 25 (`lines[0]` is line 2) into `into`. A value that cannot be
// read or that its control would refuse (a state other than 0, 1, 2, a list index outside its
// list, a colour beyond 24 bits, a border width other than "0" to "5") is skipped and keeps what
// `into` held. A missing line 25 sets the border width to "0".
void readDefinitionLines(const std::vector<std::string>& lines, HtmlDefinitions& into);

// The colour value in its web form: six upper-case hexadecimal digits, red, green, blue
// (13434879 → "FFFFCC"). Values beyond 24 bits keep their low 24 bits.
std::string webColor(forms::Color c);

}  // namespace quillmark
