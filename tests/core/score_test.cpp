#include "score.h"

#include <gtest/gtest.h>

TEST(ScoreAnswerSheet, NothingTickedAndNoEloGives1260) {
    EXPECT_EQ(score::ScoreAnswerSheet(score::TAnswerSheet{}), 1260);
}
