#pragma once
// Shared pieces of the dialog tests: a temporary folder tree, a diskette drive pointed at a
// folder for one test, and a program state holding the dialogs as the programs do.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/status.h"
#include "platform/forms/forms.h"
#include "platform/testing/test_host.h"
#include "testing/scoped_env.h"

namespace dialogs_testing {

class TempTree {
public:
    TempTree() {
        std::string name = "/tmp/dialogs-test-XXXXXX";
        path_ = ::mkdtemp(name.data()) ? name : std::string();
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::string folder(const std::string& name) const {
        std::filesystem::create_directories(path_ + "/" + name);
        return path_ + "/" + name;
    }
    std::string file(const std::string& name, const std::string& bytes = "x") const {
        const std::string p = path_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::string path_;
};

using survey_testing::ScopedEnv;

// A program's main window stand-in and the dialog state a program's state object holds.
class MainWindow : public forms::Form {
public:
    explicit MainWindow(forms::Host& host) : forms::Form(host, "formMain") {}
};

struct ProgramState {
    explicit ProgramState(forms::Host& h, core::Program program = core::Program::Tabulon) : host(h) {
        owner.program = program;
        owner.mainWindow = [this]() -> forms::Form* { return mainWindow.ifLoaded(); };
    }
    forms::Host& host;
    core::OpenFileChoice openFile;
    core::DialogOwner owner;
    core::ProgressLink progress;
    forms::FormRef<MainWindow> mainWindow{host};
    forms::FormRef<core::formOpenfile> formOpenfile{host, openFile, owner};
    forms::FormRef<core::Status> Status{host, progress, owner};
};

}  // namespace dialogs_testing
