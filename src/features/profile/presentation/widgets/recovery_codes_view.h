#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class SecretClipboard;

// The recovery codes handed out when two-factor authentication goes on or the codes are renewed,
// with the ways to keep them: copy all (as a secret), save as a plain text file, print, and done
// once they are kept.
class RecoveryCodesView : public QWidget
{
    Q_OBJECT

public:
    // Asks where to save a file, offering a name; none when the user gave up.
    using SavePathChooser = std::function<QCoro::Task<std::optional<QString>>(QWidget *parent, QString suggestedName)>;

    RecoveryCodesView(SecretClipboard &clipboard, QStringList codes, SavePathChooser chooseSavePath = fileDialogChooser,
                      QWidget *parent = nullptr);

    // The platform's save dialog, not blocking the event loop.
    static QCoro::Task<std::optional<QString>> fileDialogChooser(QWidget *parent, QString suggestedName);

    // The view comes up with its first way of keeping the codes under the keyboard.
    void focusFirstAction();

signals:
    void done();

private:
    QCoro::Task<> save();
    void print();

    QStringList m_codes;
    SavePathChooser m_chooseSavePath;
    QPushButton *m_copyAll;
};
