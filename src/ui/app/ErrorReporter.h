#pragma once

#include <functional>

class QWidget;

namespace morvane {

// The one place where a failure becomes the error box: runs a handler, and when it throws,
// shows the message in a box titled "Morvane". The program then goes on with the state the
// handler reached. Every action, button and event handler of Morvane runs through here.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);

} // namespace morvane
