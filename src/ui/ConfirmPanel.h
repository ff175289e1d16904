#pragma once
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"

// A question the player answers before something that cannot be undone: a darkening over the
// whole window (swallowing touches; the back key cancels), and on it a parchment sheet with a
// heading, a line of explanation and two buttons, Cancel on the left and the action on the
// right. Hidden until shown (dim.visible).
//
// Parts, for prefix "Tutorial.skip": Tutorial.skipDim, Tutorial.skipWarning (the sheet),
// Tutorial.skipWarningTitle, Tutorial.skipWarningText, Tutorial.skipConfirmButton and
// Tutorial.skipCancelButton (their captions + "Text").
struct ConfirmPanel {
    Image& dim;
    Image& sheet;
    Button& confirm;
    Button& cancel;
};

ConfirmPanel AddConfirmPanel(Node& parent, const std::string& prefix, const std::string& title, const std::string& text,
                             const std::string& confirmCaption);
