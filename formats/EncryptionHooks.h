// Where the encrypted format plugs into the read and write buffers. Until it is installed an encrypted document
// can be neither opened nor saved: the password step fails and a save asked to encrypt writes nothing.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

struct TDocOpenContext;
struct TDocSaveContext;

struct TEncryptionHooks {
    // On the first block of a load: asks for the password and prepares decryption; false gives up.
    bool (*beginDecryption)(TDocOpenContext& ctx) = nullptr;
    void (*decryptBlock)(TDocOpenContext& ctx, uint8_t* data, int32_t n) = nullptr;
    // On the first flush of a save; false fails the save.
    bool (*beginEncryption)(TDocSaveContext& ctx) = nullptr;
    void (*encryptBlock)(TDocSaveContext& ctx, uint8_t* data, int32_t n) = nullptr;
    // After the writer's last flush: appends the check block.
    void (*endEncryption)(TDocSaveContext& ctx) = nullptr;
};
