#pragma once

#include "textui/action_reader.h"

// The root of the text-mode object model.
class TEXT_OBJECT {
public:
    TEXT_OBJECT() = default;
    TEXT_OBJECT(const TEXT_OBJECT&) = delete;
    TEXT_OBJECT& operator=(const TEXT_OBJECT&) = delete;
    virtual ~TEXT_OBJECT() = default;

    // Draws into the active screen buffer and marks the rows dirty.
    virtual void Draw() {}

    // True when the object consumed the action; otherwise the caller offers it elsewhere.
    virtual bool HandleAction(TextAction&) { return false; }
};

// An object that occupies a rectangle of cells.
class TEXT_CONTROL : public TEXT_OBJECT {
public:
    // False when the control refuses the focus.
    virtual bool SetFocus(bool) { return false; }

    void SetPosition(UINTN column, UINTN row);
    virtual void SetDimensions(UINTN width, UINTN height);

    // A half that is 0 stays as it is.
    void SetAttributes(UINT8 foreground, UINT8 background);

    UINT8 Attribute() const { return Foreground | Background; }
    bool Contains(const POINTER_EVENT& pointer) const;

    UINTN Column = 0;
    UINTN Row = 0;
    UINTN Width = 0;
    UINTN Height = 0;
    UINT8 Foreground = 0;
    UINT8 Background = 0;
};
