/*
 * Gives the app its Windows secure store: one file in the per-user application data folder, whose
 * contents DpapiProtector encrypts for the current user.
 */
#include "platform/platform_secure_store.h"

#include "core/storage/protected_file_store.h"
#include "platform/windows/dpapi_protector.h"

#include <QStandardPaths>

std::shared_ptr<SecureStore> createPlatformSecureStore()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::make_shared<ProtectedFileStore>(folder + QStringLiteral("/secure_storage.dat"),
                                                std::make_shared<DpapiProtector>());
}
