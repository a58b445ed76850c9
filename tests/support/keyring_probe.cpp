// Reads or writes one value in the Secret Service from a process of its own, so a test can
// check that what one process stores the next one reads.
//   keyring_probe write <service> <key> <value>
//   keyring_probe read <service> <key>      prints the value; exit 2 when absent
#include "await_task.h"
#include "platform/linux/keychain_secure_store.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4)
        return 64;

    KeychainSecureStore store(arguments[2]);
    try {
        if (arguments[1] == QLatin1StringView("write") && arguments.size() == 5) {
            awaitTask(store.write(arguments[3], arguments[4]));
            return 0;
        }
        if (arguments[1] == QLatin1StringView("read")) {
            const std::optional<QString> value = awaitTask(store.read(arguments[3]));
            if (!value)
                return 2;
            QTextStream(stdout) << *value;
            return 0;
        }
    } catch (const SecureStoreError &error) {
        QTextStream(stderr) << error.what() << '\n';
        return 1;
    }
    return 64;
}
