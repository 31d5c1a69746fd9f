#pragma once

#include <QString>

class QWidget;

// A balloon tip at the mouse pointer that goes away by itself; it never waits for the operator.
namespace Balloon {

void show(const QString& text, QWidget* owner);

} // namespace Balloon
