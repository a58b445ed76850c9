#pragma once

#include <QTextEdit>

// Plain text for the user to read, select and copy, such as a key: broken anywhere to fit its
// width, also inside a word, and as tall as it then is. It takes what width its layout gives it
// beyond a few characters. Screen readers meet it as read-only text whose value is the text;
// its user names it (setAccessibleName), as a label would.
class SelectableText : public QTextEdit
{
    Q_OBJECT

public:
    explicit SelectableText(const QString &text, QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
