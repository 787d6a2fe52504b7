#pragma once

class QWidget;

namespace platform {

// On Wayland, lets a shown window of fixed size keep its size with the toolkit's own frame.
void AllowForToolkitFrame(QWidget* window);

}  // namespace platform
