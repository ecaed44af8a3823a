#include "board/modules/image_resources.h"

#include "platform/modules/image_resources.h"
#include "tests/support/firmware_test.h"

namespace {

constexpr EFI_GUID kPackage = Guid("11111111-2222-3333-4444-555555555555");

class ImageResourcesTest : public FirmwareTest {
protected:
    ImageResourcesTest() {
        InstallImageResources();
        resources = LocateProtocol<IMAGE_RESOURCES_PROTOCOL>();
    }

    // A whole image, a section, and an entry that points beyond the file.
    EFI_STATUS Open(UINT32 count = 3) {
        ByteWriter file;
        file.Append(ContentBytes(std::string_view("IMGP"))).U32(count);
        file.U16(7).U8(0).U8(0).U32(44).U32(1);
        file.U16(2390).U8(kImageSectionPicture).U8(5).U32(45).U32(2);
        file.U16(9).U8(0).U8(0).U32(46).U32(2);
        machine.volume.SetFile(kPackage, file.U8(1).U8(2).U8(3).Take());
        return resources->OpenPackage(&kPackage);
    }

    Bytes Served() const { return ToBytes({static_cast<const UINT8*>(data), size}); }

    IMAGE_RESOURCES_PROTOCOL* resources;
    const void* data = nullptr;
    UINTN size = 0;
};

TEST_F(ImageResourcesTest, ServesImagesAndSectionsWhileThePackageIsOpen) {
    ASSERT_EQ(Open(), EFI_SUCCESS);
    ASSERT_EQ(resources->GetImage(&kPackage, 7, &data, &size), EFI_SUCCESS);
    EXPECT_EQ(Served(), (Bytes{1}));
    ASSERT_EQ(resources->GetSection(&kPackage, 2390, kImageSectionPicture, 5, &data, &size), EFI_SUCCESS);
    EXPECT_EQ(Served(), (Bytes{2, 3}));
    EXPECT_EQ(resources->GetImage(&kPackage, 2390, &data, &size), EFI_NOT_FOUND);

    EXPECT_EQ(resources->ClosePackage(&kPackage), EFI_SUCCESS);
    EXPECT_EQ(resources->GetImage(&kPackage, 7, &data, &size), EFI_NOT_STARTED);
}

TEST_F(ImageResourcesTest, RefusesWhatLiesBeyondTheFile) {
    EXPECT_EQ(resources->OpenPackage(&kPackage), EFI_NOT_FOUND);
    EXPECT_EQ(Open(UINT32_MAX), EFI_VOLUME_CORRUPTED);
    ASSERT_EQ(Open(), EFI_SUCCESS);
    EXPECT_EQ(resources->GetImage(&kPackage, 9, &data, &size), EFI_VOLUME_CORRUPTED);
}

}  // namespace
