#pragma once

#include "testapp.h"

// The result window as designed, for its own test and the HiDPI test.
inline TWindowDesign ResultDesign() {
    return {QStringLiteral("Quib Points computed..."),
            QSize(326, 122),
            {
                {"Label1", "platform::TLabel", QRect(88, 8, 169, 25), "Congratulations!"},
                // The placeholder's x's are wider in our face than in the one it was laid out with.
                {"Label2", "platform::TLabel", QRect(74, 40, 192, 16),
                 "Your engine scored xxxx Quib Points !", 12},
                {"Label3", "platform::TLabel", QRect(56, 64, 234, 16),
                 "So your engine excells at sucking, well done!"},
                {"Button1", "QPushButton", QRect(112, 88, 99, 25), "Whoohoo!"},
            }};
}
