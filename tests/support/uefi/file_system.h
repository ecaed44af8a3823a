#pragma once

#include <functional>
#include <list>
#include <string>

#include "platform/bytes.h"
#include "platform/uefi/file_system.h"

// A FAT-like volume: names are case-blind and folders list "." and "..". Paths are written u"\\A\\new.CAP".
class FakeFileSystem : public EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
public:
    FakeFileSystem();
    ~FakeFileSystem();

    // Both make the folders on the way.
    void AddFile(std::u16string_view path, ByteSpan data);
    void AddFolder(std::u16string_view path);

    std::optional<Bytes> Content(std::u16string_view path);
    // The path of every file, in order of creation.
    std::vector<std::u16string> Files() const;
    size_t open_files() const;

    EFI_HANDLE handle = nullptr;
    std::u16string label = u"VOLUME";
    bool read_only = false;
    // Writes beyond this total size of all files are cut short.
    size_t capacity = size_t{256} << 20;
    // Fails each write for which it returns true.
    std::function<bool()> refuse_write;
    // Fails the opening of each path for which it returns true.
    std::function<bool(std::u16string_view)> refuse_open;
    // Every path that was opened or tried so far.
    std::vector<std::u16string> opened;

private:
    class OpenFile;

    struct Node {
        std::u16string path;
        bool is_folder = false;
        bool deleted = false;
        Bytes data;
    };

    Node* Find(std::u16string_view path);
    size_t UsedBytes() const;
    EFI_STATUS OpenVolume(EFI_FILE_PROTOCOL** root);

    std::list<Node> nodes_{{.is_folder = true}};
    std::list<OpenFile> open_files_;
};
