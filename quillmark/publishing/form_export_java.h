#pragma once
// The file-name dialog of the Java survey data file: "Orvaliscope Java Survey File Creation".
#include "core/dialogs/file_name_dialog.h"

namespace quillmark {

struct Publishing;

class formExportJAVA : public core::FileNameDialog {
public:
    formExportJAVA(forms::Host& host, Publishing& state);

    void Form_Load();
    void buttonOK_Click();
    void buttonCancel_Click();

private:
    Publishing& state_;
};

}  // namespace quillmark
