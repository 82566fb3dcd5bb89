#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

// The one start of every suite, in place of QTEST_MAIN:
//   TENDAL_TEST_MAIN(TestThing)          a QApplication, for suites that show widgets
//   TENDAL_TEST_GUILESS_MAIN(TestThing)  a QCoreApplication
// A suite with a main of its own calls test_start::run once its application exists.
namespace test_start {

// The bundled fonts (where there is a GUI), no animations, Spanish of Bolivia as the default
// locale, QStandardPaths in test mode, and an exception escaping a detached task fails the run.
// False when the fonts could not be registered.
bool prepare();

// The run's status, or a failure when a task let an exception escape outside any test function
// (inside one, that function failed already).
int finish(int status);

template <class TestObject> int run(int argc, char** argv) {
    if (!prepare())
        return 1;
    TestObject test;
    return finish(QTest::qExec(&test, argc, argv));
}

} // namespace test_start

#define TENDAL_TEST_MAIN_WITH(TestObject, Application)                                             \
    int main(int argc, char** argv) {                                                              \
        Application application(argc, argv);                                                       \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return test_start::run<TestObject>(argc, argv);                                            \
    }

#define TENDAL_TEST_MAIN(TestObject) TENDAL_TEST_MAIN_WITH(TestObject, QApplication)
#define TENDAL_TEST_GUILESS_MAIN(TestObject) TENDAL_TEST_MAIN_WITH(TestObject, QCoreApplication)
