#include "client_input.h"

#include <QCoreApplication>

// The parsers behind coroutines are awaited with QCoro::waitFor, whose event loop needs an
// application object. It gets only the program name: libFuzzer's flags are not Qt's.
extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    static int argumentCount = 1;
    static char *arguments[] = {(*argv)[0], nullptr};
    static QCoreApplication application(argumentCount, arguments);
    return 0;
}

namespace Fuzz {

QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace Fuzz
