#pragma once
// The HTML options dialog "Generate HTML Survey Form": the form's action, title and pictures, the
// eight colours of the page (from one of 25 named schemes or picked one by one), the answer
// controls of single-choice, check-all-that-apply and dual-scale questions, border width,
// numbering, address, cache control and the output file. It opens with the survey's stored
// settings (".idf"); OK hands the choices to the writer and stores them.
#include <array>
#include <string>

#include "platform/forms/forms.h"
#include "quillmark/publishing/html_definitions.h"

namespace quillmark {

struct Publishing;

// The 25 colour schemes: their names and eight colours each (HtmlDefinitions::colours order).
struct ColorScheme {
    const char* name;
    std::array<forms::Color, 8> colours;
};
const std::array<ColorScheme, 25>& colorSchemes();

class formExportHTML : public forms::Form {
public:
    formExportHTML(forms::Host& host, Publishing& state);

    forms::Frame frameExportHTML{*this, "frameExportHTML"};
    forms::TextBox textBoxFormAction{frameExportHTML, "textBoxFormAction"};
    forms::Frame frameTitle{frameExportHTML, "frameTitle"};
    forms::CheckBox checkBoxSurveyTitle{frameTitle, "checkBoxSurveyTitle"};
    forms::TextBox textBoxSurveyTitle{frameTitle, "textBoxSurveyTitle"};
    forms::Frame frameTopImage{frameExportHTML, "frameTopImage"};
    forms::CheckBox checkBoxTopImage{frameTopImage, "checkBoxTopImage"};
    forms::TextBox textBoxTopImage{frameTopImage, "textBoxTopImage"};
    forms::Frame frameBackImage{frameExportHTML, "frameBackImage"};
    forms::CheckBox checkBoxBackImage{frameBackImage, "checkBoxBackImage"};
    forms::TextBox textBoxBackImage{frameBackImage, "textBoxBackImage"};
    forms::Label labelFormatSingle{frameExportHTML, "labelFormatSingle"};
    forms::ComboBox htmlFormatSingle{frameExportHTML, "htmlFormatSingle"};
    forms::Label labelFormatMultiple{frameExportHTML, "labelFormatMultiple"};
    forms::ComboBox htmlFormatMultiple{frameExportHTML, "htmlFormatMultiple"};
    forms::Label labelFormatDual{frameExportHTML, "labelFormatDual"};
    forms::ComboBox htmlFormatDual{frameExportHTML, "htmlFormatDual"};
    forms::ComboBox comboBoxHTMLcolors{frameExportHTML, "comboBoxHTMLcolors"};
    // The page preview: a box in the page background holding the captions and the two strips.
    forms::Label labelBackgroundColor{frameExportHTML, "labelBackgroundColor"};
    forms::Label labelPageTextColor{frameExportHTML, "labelPageTextColor"};
    forms::Label labelColorBKQuestion{frameExportHTML, "labelColorBKQuestion"};
    forms::Label labelColorFGQuestion{frameExportHTML, "labelColorFGQuestion"};
    forms::Label labelColorBKAnswer{frameExportHTML, "labelColorBKAnswer"};
    forms::Label labelColorFGAnswer{frameExportHTML, "labelColorFGAnswer"};
    forms::Label labelColorNewLink{frameExportHTML, "labelColorNewLink"};
    forms::Label labelColorOldLink{frameExportHTML, "labelColorOldLink"};
    forms::VScrollBar scrollBarBorder{frameExportHTML, "scrollBarBorder"};
    forms::Label labelBorderWidth{frameExportHTML, "labelBorderWidth"};
    forms::Label labelBorder{frameExportHTML, "labelBorder"};
    forms::CheckBox checkboxNoQNums{frameExportHTML, "checkboxNoQNums"};
    forms::CheckBox checkBoxPrintAddress{frameExportHTML, "checkBoxPrintAddress"};
    forms::CheckBox checkboxPreExpire{frameExportHTML, "checkboxPreExpire"};
    forms::CheckBox checkboxNoCache{frameExportHTML, "checkboxNoCache"};
    forms::Frame frameHTMLdone{*this, "frameHTMLdone"};
    forms::TextBox textboxFilename{frameHTMLdone, "textboxFilename"};
    forms::CommandButton buttonExportOk{frameHTMLdone, "buttonExportOk"};
    forms::CommandButton buttonExportCancel{frameHTMLdone, "buttonExportCancel"};

    // Path of the survey's settings file, set when it is read and used again when it is written.
    std::string definitionsPath;

    void Form_Load();
    void Form_Paint();
    void comboBoxHTMLcolors_Click();
    void previewLabel_Click(forms::Label& label, bool background);
    void scrollBarBorder_Change();
    void textBoxTopImage_Change();
    void textBoxBackImage_Change();
    void buttonExportOk_Click();
    void buttonExportCancel_Click();

    // The .idf file under a name no list shows as a survey (core::pathBesideTheSurvey): read into
    // the controls when the dialog opens, written from them on OK. One an earlier build saved under
    // the survey-path rule's name is taken over when read (core::takeOverEarlierFile). A file
    // refused by core::fileBesideTheSurveyProblem (the survey's own name, or a survey definition lies
    // there) is neither read nor written.
    void loadHTMLDefinitions();
    void saveHTMLDefinitions();
    // Why the definitions file may not be read or written, empty when it may.
    std::string definitionsProblem() const;
    // The controls as the definitions file holds them, and back.
    HtmlDefinitions controlsAsDefinitions() const;
    void showDefinitions(const HtmlDefinitions& d);
    // The eight preview colours in the definitions' order.
    std::array<forms::Color, 8> previewColours() const;
    void setPreviewColours(const std::array<forms::Color, 8>& colours);

private:
    // The steps of building the dialog.
    void layoutPageSettings();
    void layoutFormatsAndColors();
    void layoutOptions();
    void layoutFileName();
    void connectEvents();

    Publishing& state_;
};

}  // namespace quillmark
