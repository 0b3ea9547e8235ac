#pragma once
// Real windows only: the question editor's window becomes a child of the main window's inner
// area, so that it fills the main window and moves with it. The program's forms place the
// editor at its position within that area; this puts the window there.
#include <QWidget>

#include <cmath>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/form_main.h"

namespace quillmark {

inline void embedEditorWindow(forms::QtHost& host, DesignProgram& program) {
    auto* main = program.formMain.ifLoaded();
    auto* editor = program.editor.formQuestionEditor.ifLoaded();
    if (main == nullptr || editor == nullptr || !editor->visible()) return;
    qtui::FormWindow* mainWindow = host.windowOf(*main);
    qtui::FormWindow* editorWindow = host.windowOf(*editor);
    if (mainWindow == nullptr || editorWindow == nullptr) return;
    if (editorWindow->parentWidget() != mainWindow->client()) editorWindow->setParent(mainWindow->client(), Qt::Widget);
    const double tpp = host.twipsPerPixel();
    editorWindow->move(static_cast<int>(std::lround(editor->left() / tpp)),
                       static_cast<int>(std::lround(editor->top() / tpp)));
    editorWindow->raise();
    editorWindow->show();
}

}  // namespace quillmark
