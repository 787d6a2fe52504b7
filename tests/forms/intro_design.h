/*
 * Gives the intro window's expected title, size and controls as one table, which tests hold
 * against the live window. Each control row names the object, its class, its rectangle in logical
 * pixels and its text, in that order.
 */
#pragma once

#include "testapp.h"

// The intro as designed, for its own test and the HiDPI test.
inline TWindowDesign IntroDesign() {
    return {QStringLiteral("Flumtrax v0.3"),
            QSize(434, 114),
            {
                {"Label1", "platform::TLabel", QRect(24, 8, 392, 16),
                 "This Calculator has been designed with great Scientific Lousyness in mind."},
                {"Label2", "platform::TLabel", QRect(8, 32, 421, 16),
                 "If anyway for some reason any smart output would be produced we appologize "},
                {"Label3", "platform::TLabel", QRect(40, 56, 349, 16),
                 "in advance and beg you to forgive our lousyness at programming."},
                {"Button1", "QPushButton", QRect(152, 80, 123, 25), "Just start already!"},
            }};
}
