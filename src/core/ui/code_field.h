#pragma once

#include <QLineEdit>

// A two-factor code: a six-character one-time code, or where the form also
// takes one, a recovery code ("abcd-efgh-ijkl-mnop"). Longer input, a paste too, is cut at the
// field's maximum; the text is shown in clear, centred, a one-time code spaced out. Any
// character goes in: a letter is for the service to judge; only the on-screen keyboard is
// numeric.
class CodeField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int oneTimeCodeLength = 6;
    static constexpr int recoveryCodeLength = 19;

    explicit CodeField(int maxLength = oneTimeCodeLength, QWidget *parent = nullptr);

    // The text without surrounding white space, as it is sent.
    QString code() const { return text().trimmed(); }

private:
    void spaceOut();
};
