#pragma once

class CViewNode;

// What a container does with UI_MSG_LAYOUT_CHANGED: while its parent has a layout, that puts its items back in order
// and the message goes on.
void PassLayoutChangeUp(CViewNode& container);
