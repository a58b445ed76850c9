#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTest>

#include <source_location>

// Tests drive the widgets they find by objectName. One that is not there fails the test case
// with the name it was looked for under: going on with a null pointer would end the whole test
// binary, and every case after this one with it.

// Which children of that name count: any, or only one on show (a screen beneath another, or a
// page not shown, may hold a widget of the same name).
enum class Among { All, Shown };

// True for a widget on show; never for an object that is not a widget.
bool isShown(const QObject *object);

// Why a lookup failed, in words: what was looked for and where.
QByteArray missingChildMessage(const QMetaObject &type, const QObject *parent, const QString &name, Among among);

// The child of parent of type T named name (of any name when empty), or none.
template<typename T = QWidget>
T *childNamed(const QObject *parent, const QString &name, Among among = Among::All)
{
    if (among == Among::All)
        return parent->findChild<T *>(name);
    for (T *child : parent->findChildren<T *>(name)) {
        if (isShown(child))
            return child;
    }
    return nullptr;
}

// The children of parent of type T named name that are on show, in the parent's order.
template<typename T = QWidget>
QList<T *> shownChildren(const QObject *parent, const QString &name)
{
    QList<T *> found = parent->findChildren<T *>(name);
    found.removeIf([](const T *child) { return !isShown(child); });
    return found;
}

// The same child; when there is none, the running test fails with what was looked for, at the
// caller's line, and the caller must stop: REQUIRE_CHILD does.
template<typename T = QWidget>
T *requireChild(const QObject *parent, const QString &name, Among among = Among::All,
                std::source_location where = std::source_location::current())
{
    T *child = childNamed<T>(parent, name, among);
    if (!child)
        QTest::qFail(missingChildMessage(T::staticMetaObject, parent, name, among).constData(), where.file_name(),
                     static_cast<int>(where.line()));
    return child;
}

// Declares `Type *variable`, the child that requireChild(parent, ...) finds. When there is none,
// the test fails and the function returns, as after a failed QVERIFY, so only a test function
// or a helper returning void can use it.
#define REQUIRE_CHILD(Type, variable, parent, ...)                        \
    Type *const variable = requireChild<Type>((parent), __VA_ARGS__);     \
    if (!variable)                                                        \
        return
