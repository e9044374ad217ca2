#include <QCoreApplication>
#include <gtest/gtest.h>

// The bus tests need an event loop's application, and no display.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
