#pragma once
// The publishing state of the design program: the choices of the output dialogs, the cancel flag
// of the progress window, the mail diskette's respondent limit and the publishing dialogs. It
// works on the open survey held by the Designer; main() creates one beside the Designer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "quillmark/store/designer.h"

namespace quillmark {

class formExportQues;
class formStatus;
class formExportJAVA;
class formMailDisk;
class formExportHTML;

// What publishing tells the program around it.
class PublishingProgram {
public:
    // OK of the HTML options dialog hands the numbering and address choices to the printed
    // questionnaire as well.
    virtual void shareNumberingAndAddress(int16_t suppressQuestionNumbers, int16_t includeReturnAddress) = 0;
    // Enables the main window's ten menus again (the progress window calls it when it unloads).
    virtual void enableMainMenus() = 0;

protected:
    ~PublishingProgram() = default;
};

struct Publishing {
    explicit Publishing(Designer& designer);
    ~Publishing();
    Publishing(const Publishing&) = delete;
    Publishing& operator=(const Publishing&) = delete;

    Designer& designer;
    forms::Host& host;
    // The program around publishing; none (publishing alone): nothing to tell.
    PublishingProgram* program = nullptr;

    // ---- questionnaire text export ----
    int16_t exportAccepted = 0;          // -1 after OK in an output dialog
    int16_t singleLineExport = -1;       // -1 one line per question, 0 one line per element
    int16_t includeSkipNotes = 0;        // -1 add the skip notes
    std::string fieldDelimiter = ",";
    std::string delimiterReplacement = ";";

    // ---- Java survey data ----
    bool javaFileAccepted = false;

    // ---- HTML survey: the generation settings OK of formExportHTML sets (the menu command sets
    // htmlMultiScreen) and the writer reads ----
    int16_t htmlMultiScreen = 0;         // -1 multi-screen survey, 0 single-screen
    std::string htmlFormAction;
    std::string htmlPageTitle;
    std::string htmlTopImage;
    std::string htmlBackgroundImage;
    std::string htmlBorderWidth = "0";
    std::string htmlBodyAttributes;
    std::string htmlQuestionBackColor = "CCCCCC";
    std::string htmlQuestionTextColor = "FFFFFF";
    std::string htmlAnswerBackColor = "FFFFCC";
    std::string htmlAnswerTextColor = "000000";
    int16_t htmlPreExpire = 0;
    int16_t htmlNoCache = 0;
    int16_t htmlSingleFormat = 2;        // 0 radio buttons, 1 drop-down list, 2 the question's style
    int16_t htmlMultipleFormat = 2;      // 0 check boxes, 1 list box, 2 the question's style
    int16_t htmlDualFormat = 0;          // 0 radio buttons, 1 drop-down lists
    int16_t suppressQuestionNumbers = 0; // shared with the printed questionnaire
    int16_t includeReturnAddress = 1;    // shared with the printed questionnaire
    // The program that opens a written page ("" when no browser is installed) and is started with
    // the page's path as its one argument.
    std::function<std::string()> findBrowser;

    // ---- progress window ----
    int16_t cancelRequested = 0;         // -1 once Cancel of the progress window was pressed

    // ---- distribution ----
    int16_t mailRespondentLimit = 1;
    // Files of the older stand-alone respondent program copied onto a mail diskette when they lie
    // in the program folder: the program first, then its run-time library.
    std::vector<std::string> respondentProgramFiles{"boothrun.exe", "boothrun.rtl"};
    // Free bytes of a drive root (tests give a fixed number).
    std::function<unsigned long long(const std::string& root)> freeSpace;

    forms::FormRef<quillmark::formExportQues> formExportQues;
    forms::FormRef<quillmark::formStatus> formStatus;
    forms::FormRef<quillmark::formExportJAVA> formExportJAVA;
    forms::FormRef<quillmark::formMailDisk> formMailDisk;
    forms::FormRef<quillmark::formExportHTML> formExportHTML;
};

// The message of a refused output name that is one of the open survey's own files.
inline constexpr const char* OwnSurveyFileText =
    "This file belongs to the open survey and cannot be replaced.\r\nPlease choose another file name.";
// True when `path` names one of the open survey's files (its definition, responses, text store,
// pictures or settings), compared by file identity when it exists and by name otherwise.
bool isOpenSurveyFile(const Designer& d, const std::string& path);
// Reports a file error that struck after the output file was opened; the caller removes the file.
void reportWriteFailure(forms::Host& host, const basic::BasicError& error, const std::string& path);

}  // namespace quillmark
