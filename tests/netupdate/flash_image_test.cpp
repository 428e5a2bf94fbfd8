/*
 * Tests how the flash driver inside an update image is found, started and put in place of the
 * board's. The fixture installs a fake protocol as the board's, and the images carry a driver
 * whose code is a lambda, which counts its starts and then installs a second fake or returns a
 * chosen status. The protocol already installed has to accept the image before that driver may
 * run. Whatever the outcome, exactly one flash protocol may remain installed.
 */
#include "netupdate/flash/flash_image.h"

#include <gtest/gtest.h>

#include "platform/protocol.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/host/images.h"
#include "tests/support/firmware_images.h"

namespace host {
namespace {

constexpr uint32_t REFUSED = 1;
constexpr uint16_t CAPSULE_HEADER_SIZE = 64;

// A flash protocol that accepts what it is told to, and counts its checks.
struct FakeFlash {
    static uint32_t EFIAPI Check(const void*, FLASH_PROGRESS_CALLBACK, size_t) {
        ++checks;
        return accepts ? FLASH_ACCEPTED : REFUSED;
    }
    // Refuses, since these tests stop before any writing.
    static uint32_t EFIAPI Write(const void*, FLASH_PROGRESS_CALLBACK, size_t) { return REFUSED; }

    // The status block points at this member and the protocol at the status block, so a FakeFlash
    // must stay where it was made: a copy would still point into the first one.
    uint32_t modeWord = 0;
    FLASH_STATUS_BLOCK status{.ModeWord = &modeWord};
    FLASH_PROTOCOL protocol{.StatusBlock = &status, .Flash = Write, .CheckImage = Check};

    // Static, because Check gets no pointer to its object. Both fakes therefore share the answer
    // and the count.
    static inline bool accepts = true;
    static inline int checks = 0;
};

class FlashImageTest : public testing::Test {
protected:
    FlashImageTest() { InstallProtocolOnNewHandle(&m_board.protocol); }

    // An image whose flash driver does what `code` does.
    static Bytes ImageWithDriver(ImageCode code, EFI_STATUS loadStatus = EFI_SUCCESS) {
        // The driver sits as a PE32 section in a file with the flash driver's GUID, inside a
        // firmware volume. `loadStatus` is what loading it reports.
        const Bytes driver = FfsFile(FLASH_DRIVER_FILE_GUID, EFI_FV_FILETYPE_DRIVER,
                                     {Section(EFI_SECTION_PE32, MakeImage(std::move(code), loadStatus))});
        return Volume({driver});
    }

    // The driver installs its own protocol, which accepts the image as well.
    ImageCode Installing() {
        // Runs when the image is started, not when it is built, and reaches the fixture through
        // `this`.
        return [this](EFI_LOADED_IMAGE_PROTOCOL&) {
            ++m_driverStarts;
            return InstallProtocolOnNewHandle(&m_driver.protocol);
        };
    }

    ImageCode Returning(EFI_STATUS status) {
        return [this, status](EFI_LOADED_IMAGE_PROTOCOL&) {
            ++m_driverStarts;
            return status;
        };
    }

    static FLASH_PROTOCOL* Installed() {
        // With two protocols installed, the one that LocateProtocol returns would say nothing
        // about which driver is in charge.
        EXPECT_EQ(LocateHandles<FLASH_PROTOCOL>().size(), 1U);
        return LocateProtocol<FLASH_PROTOCOL>();
    }

    FakeFlash m_board;
    FakeFlash m_driver;
    int m_driverStarts = 0;
};

TEST_F(FlashImageTest, TheImagesDriverTakesOverOnlyAfterTheBoardAcceptedTheImage) {
    const Bytes image = ImageWithDriver(Installing());
    FakeFlash::accepts = false;
    // The board's refusal has to come before the start, so the driver's code must not have run at
    // all.
    EXPECT_EQ(StartEmbeddedFlashDriver(image), FLASH_IMAGE_REFUSED);
    EXPECT_EQ(m_driverStarts, 0);
    EXPECT_EQ(Installed(), &m_board.protocol);

    FakeFlash::accepts = true;
    EXPECT_EQ(PrepareFlashImage(image), EFI_SUCCESS);
    EXPECT_EQ(m_driverStarts, 1);
    EXPECT_EQ(Installed(), &m_driver.protocol);
    // Three in all: one in the refused attempt, then one by each protocol in the second.
    EXPECT_EQ(FakeFlash::checks, 3) << "the board's check, and the new driver's";
    EXPECT_EQ(m_driver.modeWord, FLASH_MODE_UPDATE);
}

TEST_F(FlashImageTest, ADriverThatFailsLeavesTheBoardsProtocolInPlace) {
    // `status` is the expected result. A driver that reports success but installs nothing still
    // has to count as a load error.
    const struct {
        const char* what;
        Bytes image;
        EFI_STATUS status;
    } cases[] = {
        {"fails", ImageWithDriver(Returning(EFI_DEVICE_ERROR)), EFI_DEVICE_ERROR},
        {"installs nothing", ImageWithDriver(Returning(EFI_SUCCESS)), EFI_LOAD_ERROR},
        {"may not run", ImageWithDriver(Returning(EFI_SUCCESS), EFI_SECURITY_VIOLATION), EFI_SECURITY_VIOLATION},
        {"does not load", ImageWithDriver(Returning(EFI_SUCCESS), EFI_LOAD_ERROR), EFI_LOAD_ERROR},
    };
    for (const auto& [what, image, status] : cases) {
        EXPECT_EQ(StartEmbeddedFlashDriver(image), status) << what;
        EXPECT_EQ(Installed(), &m_board.protocol) << what;
        // The failed image has to be unloaded as well. With EFI_SECURITY_VIOLATION that takes an
        // explicit step, since LoadImage then leaves the image loaded although it may not be
        // started.
        EXPECT_EQ(LoadedImageCount(), 0U) << what;
    }
    // Only the first two drivers are started; the other two are stopped while loading.
    EXPECT_EQ(m_driverStarts, 2);
}

TEST_F(FlashImageTest, TheDriverIsSoughtBehindACapsuleHeaderThatMatchesTheFile) {
    const Bytes firmware = ImageWithDriver(Installing());
    // Changes only the size that the header claims; the bytes behind it stay the same.
    const auto capsule = [&](size_t claimedSize) {
        FLASH_CAPSULE_HEADER header{.Capsule = {.CapsuleGuid = FLASH_IMAGE_CAPSULE_GUID,
                                                .HeaderSize = CAPSULE_HEADER_SIZE,
                                                .CapsuleImageSize = static_cast<uint32_t>(claimedSize)},
                                    .FirmwareOffset = CAPSULE_HEADER_SIZE};
        Bytes image(AsBytes(header).begin(), AsBytes(header).end());
        // Brings the header to exactly 64 bytes, so that the firmware begins at FirmwareOffset.
        image.resize(CAPSULE_HEADER_SIZE);
        return image + firmware;
    };
    const size_t size = CAPSULE_HEADER_SIZE + firmware.size();
    // The header claims one byte more than the file has.
    EXPECT_EQ(StartEmbeddedFlashDriver(capsule(size + 1)), EFI_NOT_FOUND) << "cut short";
    EXPECT_EQ(StartEmbeddedFlashDriver(Bytes(4096, 0x5A)), EFI_NOT_FOUND);
    // Checked before the matching capsule, so that its start cannot hide one from the refused
    // files.
    EXPECT_EQ(m_driverStarts, 0);
    EXPECT_EQ(StartEmbeddedFlashDriver(capsule(size)), EFI_SUCCESS);
    EXPECT_EQ(m_driverStarts, 1);
}

} // namespace
} // namespace host
