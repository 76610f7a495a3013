// The main of a program of several Qt Test classes: `program CLASS [Qt Test options]`.
#include "tests/support/testclasses.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <QApplication>
#include <QTest>

namespace vorka::testing {

namespace {

std::map<std::string, TestFactory> &registry()
{
    static std::map<std::string, TestFactory> classes;
    return classes;
}

} // namespace

bool registerTestClass(const char *name, TestFactory make)
{
    return registry().emplace(name, make).second;
}

} // namespace vorka::testing

int main(int argc, char *argv[])
{
    const auto &classes = vorka::testing::registry();
    const auto chosen = argc > 1 ? classes.find(argv[1]) : classes.end();
    if (chosen == classes.end()) {
        std::fprintf(stderr, "usage: %s CLASS [Qt Test options]; the classes:\n", argv[0]);
        for (const auto &[name, make] : classes)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class name is ours; Qt Test reads the rest.
    for (int k = 1; k + 1 < argc; ++k)
        argv[k] = argv[k + 1];
    argv[--argc] = nullptr;

    QApplication application(argc, argv);
    // As QTEST_MAIN does: sizes in the tests are the ones a 96-dpi screen gives.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    // As the program does: libmpv and our own number reading need the C number format.
    std::setlocale(LC_NUMERIC, "C");
    const std::unique_ptr<QObject> test = chosen->second();
    return QTest::qExec(test.get(), argc, argv);
}
