/*
 * Tests for AvatarController, each built in a scope from createTestScope or createSignedInScope
 * over a stub HTTP server and an in-memory secure store. The controller's provider is overridden
 * so its image picker answers at once with a fixed path or with none, standing for a cancelled
 * dialog. A test waits until the state stops loading, optionally calls pick, then compares the
 * controller's current value with the base64 text kept under "avatar_image". pickFileOf feeds
 * bytes through that path, and the image tests then check the stored picture's size, orientation
 * and byte count.
 */
#include "await_task.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/application/avatar_controller.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_images.h"
#include "test_scope.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

using Picture = std::optional<QByteArray>;

// What the controller's current value is after a load: present, holding the picture or none.
std::optional<Picture> loaded(Picture picture)
{
    // std::in_place keeps the outer optional present even when the picture is empty, so
    // loaded(std::nullopt) means loaded with no picture rather than no value at all.
    return std::optional<Picture>(std::in_place, std::move(picture));
}

// Stands in for the file dialog: answers with a path, or cancels.
AvatarController::ImagePicker choosing(std::optional<QString> path)
{
    // The ImageSource is ignored and the task completes without suspending, so awaiting pick never
    // waits on a dialog.
    return [path](ImageSource) -> QCoro::Task<std::optional<QString>> { co_return path; };
}

} // namespace

class TestAvatarController : public QObject
{
    Q_OBJECT

private:
    // One server serves every test; init renews only the store.
    StubHttpServer server;
    // Shared with each scope, so a test can seed entries before the controller reads them and
    // inspect them afterwards.
    std::shared_ptr<InMemorySecureStore> store;

    static ProviderOverride pickerChoosing(std::optional<QString> pickedPath)
    {
        // Every read of avatarControllerProvider in a scope given this override builds a
        // controller holding this picker.
        return avatarControllerProvider.overrideWith(
            [pickedPath](AppScope &scope) { return std::make_unique<AvatarController>(scope, choosing(pickedPath)); });
    }

    std::unique_ptr<AppScope> scopeWithPicker(std::optional<QString> pickedPath)
    {
        return createTestScope(server.url(), store, std::nullopt, {pickerChoosing(std::move(pickedPath))});
    }

    static void settle(AvatarController &avatar)
    {
        // Polls while processing events until the first load finishes; a timeout fails the test
        // but returns only from settle.
        QTRY_VERIFY(!avatar.state().isLoading());
    }

    // Picks a file holding the bytes. Gives the picture the controller then holds, when the
    // store keeps the same.
    std::optional<QByteArray> pickFileOf(const QByteArray &bytes)
    {
        // The folder and the picked file are removed when this function returns, after pick has
        // read the file.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picked"));
        QFile file(path);
        // A failed or short write gives nullopt, which each caller turns into a failed QVERIFY2.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return std::nullopt;
        file.close();

        auto scope = scopeWithPicker(path);
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        awaitTask(avatar.pick(ImageSource::Gallery));
        // A missing entry yields an empty string, which decodes to empty bytes.
        const QByteArray stored = QByteArray::fromBase64(store->entries.value("avatar_image").toLatin1());
        if (avatar.state().currentValue() != loaded(stored))
            return std::nullopt;
        return stored;
    }

    // Two colours side by side, as a camera's sensor saw the scene.
    static QImage leftAndRight(QSize size, QColor left, QColor right)
    {
        // For a width of 400, columns 200 to 399 become the right colour and columns 0 to 199 keep
        // the left.
        QImage image(size, QImage::Format_RGB32);
        image.fill(left);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = size.width() / 2; x < size.width(); ++x)
                image.setPixelColor(x, y, right);
        }
        return image;
    }

    static bool near(QColor actual, QColor expected)
    {
        // Allowed difference on each of red, green and blue.
        constexpr int tolerance = 8; // JPEG's loss
        return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
            && std::abs(actual.blue() - expected.blue()) <= tolerance;
    }

private slots:
    // Runs before every test function and data row, so no test sees another's entries.
    void init() { store = std::make_shared<InMemorySecureStore>(); }

    void readsThePictureFromTheStore_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QByteArray>>("picture");
        QTest::newRow("nothing stored") << std::optional<QString>() << std::optional<QByteArray>();
        QTest::newRow("empty text") << std::optional<QString>("") << std::optional<QByteArray>();
        // The stored text decodes to the eight signature bytes on the same row; the empty and
        // non-base64 rows both expect no picture.
        QTest::newRow("base64") << std::optional<QString>("iVBORw0KGgo=") << std::optional(QByteArray("\x89PNG\r\n\x1a\n"));
        QTest::newRow("not base64") << std::optional<QString>("***not base64***") << std::optional<QByteArray>();
    }

    void readsThePictureFromTheStore()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QByteArray>, picture);
        if (stored)
            store->entries.insert("avatar_image", *stored);

        auto scope = scopeWithPicker(std::nullopt);
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        // Unreadable stored text still gives a loaded state without an error.
        QVERIFY(!avatar.state().hasError());
        QCOMPARE(avatar.state().currentValue(), loaded(picture));
    }

    void aPhoneSizedPhotoIsStoredAtTheSizeTheAvatarIsDrawn()
    {
        // A 5000×3000 noisy JPEG is large enough to pass the 4 MiB check below.
        const QSize photoSize(5000, 3000);
        const QByteArray photo = noisyJpeg(photoSize);
        QVERIFY(photo.size() > 4 * 1024 * 1024);

        const std::optional<QByteArray> stored = pickFileOf(photo);
        QVERIFY2(stored.has_value(), "the controller holds what the store keeps");
        const QImage picture = QImage::fromData(*stored);
        QVERIFY(!picture.isNull());
        QCOMPARE(std::max(picture.width(), picture.height()), AvatarImage::largestSide);
        // The aspect ratio survives: height equals width × 3000 / 5000, rounded, so a width W
        // gives a height of round(0.6 × W).
        QCOMPARE(qRound(picture.width() * double(photoSize.height()) / photoSize.width()), picture.height());
        QVERIFY(stored->size() < 256 * 1024);
    }

    void aSmallPictureKeepsItsSize()
    {
        const std::optional<QByteArray> stored = pickFileOf(pngOf(Qt::green));
        QVERIFY2(stored.has_value(), "the controller holds what the store keeps");
        const QImage picture = QImage::fromData(*stored);
        // A picture already below the drawn size is kept at 8×8 and its pixels are kept.
        QCOMPARE(picture.size(), QSize(8, 8));
        QCOMPARE(picture.pixelColor(4, 4), QColor(Qt::green));
    }

    // A camera held upright stores the sensor's landscape pixels and says to turn them.
    void aPictureIsStoredUpright()
    {
        // EXIF orientation 6 turns the 400×200 frame a quarter turn clockwise, so the red left
        // half ends up on top and the blue right half at the bottom.
        const QByteArray sensor = jpegOf(leftAndRight(QSize(400, 200), Qt::red, Qt::blue));
        const std::optional<QByteArray> stored = pickFileOf(withExifOrientation(sensor, 6));
        QVERIFY2(stored.has_value(), "the controller holds what the store keeps");
        const QImage picture = QImage::fromData(*stored);
        // Upright, the frame is 200×400, scaled so its height equals largestSide and its width is
        // half of that.
        QCOMPARE(picture.size(), QSize(AvatarImage::largestSide / 2, AvatarImage::largestSide));
        const int middle = picture.width() / 2;
        QVERIFY(near(picture.pixelColor(middle, picture.height() / 4), Qt::red));
        QVERIFY(near(picture.pixelColor(middle, picture.height() * 3 / 4), Qt::blue));
    }

    void cancellingChangesNothing()
    {
        // The seeded text decodes to "hi", which the comparison on the next lines expects to
        // survive.
        store->entries.insert("avatar_image", "aGk=");
        auto scope = scopeWithPicker(std::nullopt);
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        awaitTask(avatar.pick(ImageSource::Gallery));
        QCOMPARE(avatar.state().currentValue(), loaded(QByteArray("hi")));
        QCOMPARE(store->entries.value("avatar_image"), QStringLiteral("aGk="));
    }

    void refusesWhatItCannotTakeAndKeepsTheState_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("missing file") << std::optional<QByteArray>() << false;
        // The explicit length of 18 keeps the NUL byte and the bytes after it.
        QTest::newRow("no image") << std::optional(QByteArray("no image at all\x00\xff\x01", 18)) << false;
        QTest::newRow("an image cut short") << std::optional(pngOf(Qt::red).left(40)) << false;
        // Told by the header alone: decoding it would take 1.6 GB.
        QTest::newRow("400 megapixels") << std::optional(pngDeclaring(QSize(20000, 20000))) << true;
        // 10,001 × 10,000 = 100,010,000 pixels, so the limit lies at or below that count.
        QTest::newRow("just over 100 megapixels") << std::optional(pngDeclaring(QSize(10'001, 10'000))) << true;
    }

    void refusesWhatItCannotTakeAndKeepsTheState()
    {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(bool, tooLarge);
        store->entries.insert("avatar_image", "aGk=");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picked"));
        // In the missing-file row nothing is written, yet the picker still answers with the path.
        if (file) {
            QFile picked(path);
            QVERIFY(picked.open(QIODevice::WriteOnly));
            picked.write(*file);
        }

        // Signed in, so that no restore finding no session clears the store while the file is read.
        auto scope = createSignedInScope(server, store, QJsonObject{{"id", 7}, {"email", "anna@example.hu"}},
                                         {pickerChoosing(path)});
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        QCOMPARE(avatar.state().currentValue(), loaded(QByteArray("hi")));
        // The too-large refusal is caught before the general runtime_error; any other exception
        // type escapes and fails the test.
        try {
            awaitTask(avatar.pick(ImageSource::Gallery));
            QFAIL("the picture was taken");
        } catch (const PictureTooLargeError &) {
            QVERIFY(tooLarge);
        } catch (const std::runtime_error &) {
            QVERIFY(!tooLarge);
        }
        // A refused pick must leave both the state and the stored text as they were.
        QCOMPARE(avatar.state().currentValue(), loaded(QByteArray("hi")));
        QCOMPARE(store->entries.value("avatar_image"), QStringLiteral("aGk="));
    }

    void signOutRebuildsKeepingThePictureUntilTheStoreAnswers()
    {
        store->entries.insert("avatar_image", "aGk=");
        auto scope = scopeWithPicker(std::nullopt);
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);

        QList<AvatarController::State> states;
        // Records every emitted state so the loading step in between can be checked.
        connect(&avatar, &AvatarController::stateChanged, this, [&] { states.append(avatar.state()); });
        awaitTask(scope->read(authControllerProvider).logout());
        QTRY_VERIFY(!avatar.state().isLoading());

        // At least a loading state and the final one must have been emitted.
        QVERIFY(states.size() >= 2);
        QVERIFY(states.first().isLoading());
        // While rebuilding, the loading state still holds the earlier picture; once the store
        // answers after sign-out, no picture remains.
        QCOMPARE(states.first().currentValue(), loaded(QByteArray("hi")));
        QCOMPARE(avatar.state().currentValue(), loaded(std::nullopt));
    }
};

QTEST_GUILESS_MAIN(TestAvatarController)
#include "test_avatar_controller.moc"
