#pragma once

#include <memory>

#include <QObject>

// Many Qt Test classes in one program: each class registers itself under a name, and the program
// (testclasses.cpp's main) runs the class its first argument names, so that CTest gives every
// class an entry of its own and a failure keeps its name. One program links once where twenty
// linked twenty times.
namespace vorka::testing {

using TestFactory = std::unique_ptr<QObject> (*)();

// Returns a value only so that registration can run as a static initialiser.
bool registerTestClass(const char *name, TestFactory make);

} // namespace vorka::testing

#define VORKA_TEST_CLASS(Class, name)                                                                                  \
    static const bool vorkaTestClassRegistered =                                                                       \
        vorka::testing::registerTestClass(name, [] { return std::unique_ptr<QObject>(new Class); });
