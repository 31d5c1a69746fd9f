#pragma once

#include <QWidget>

#include <memory>

class ScreenNumberCapture;
namespace Ui {
class ScreenPickMenu;
}

// The three choices for a captured text, at the mouse pointer: dial it, make a new contact of it, or
// nothing. The first button carries the text. It holds the rest of the program's windows until a
// choice is made, without a nested event loop (it opens from the hot key's handler).
class ScreenPickMenu : public QWidget
{
    Q_OBJECT

public:
    ScreenPickMenu(ScreenNumberCapture& capture, const QString& text, QWidget* parent = nullptr);
    ~ScreenPickMenu() override;

    void setText(const QString& text); // a new capture while the menu is open

private:
    ScreenNumberCapture& m_capture;
    std::unique_ptr<Ui::ScreenPickMenu> m_ui;
};
