// main of the widget tests that share one application for the whole run: it lives in main,
// so that it goes before the test library's own statics.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
