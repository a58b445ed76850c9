/*
 * Holds the non-template parts of child lookup: the visibility test and the failure text.
 */
#include "required_child.h"

#include <QWidget>

bool isShown(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->isVisible();
}

QByteArray missingChildMessage(const QMetaObject &type, const QObject *parent, const QString &name, Among among)
{
    // For example, a missing QPushButton named "save", looked for on show in an unnamed QDialog,
    // reads: no QPushButton on show named "save" in QDialog.
    QString message = QStringLiteral("no %1").arg(QLatin1StringView(type.className()));
    if (among == Among::Shown)
        message += QStringLiteral(" on show");
    if (!name.isEmpty())
        message += QStringLiteral(" named \"%1\"").arg(name);
    message += QStringLiteral(" in %1").arg(QLatin1StringView(parent->metaObject()->className()));
    if (!parent->objectName().isEmpty())
        message += QStringLiteral(" \"%1\"").arg(parent->objectName());
    return message.toUtf8();
}
