// Writes the demo survey with its made-up respondents: make_demo [path of the .sdb]. Without a
// path it goes to examples/demo.sdb in the source tree.
#include <exception>
#include <iostream>
#include <string>

#include "examples/demo_survey.h"
#include "platform/basic/basic_error.h"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : std::string(SURVEY_EXAMPLES_DIR) + "/demo.sdb";
    try {
        examples::writeDemoSurvey(path, examples::DemoRespondentCount);
    } catch (const std::exception& e) {
        std::cerr << "make_demo: cannot write " << path << ": " << e.what() << "\n";
        return 1;
    }
    std::cout << path << "\n";
    return 0;
}
