#pragma once

#include "platform/console.h"

namespace qta::server {

// What the server starts its engine with.
inline constexpr int node_buffers = 6;
inline constexpr int file_slots = 56;
inline constexpr int node_pages = 4;

// Of the question that a disk error brings up during a service: bright white on black.
inline constexpr TextAttribute disk_prompt_attribute = 0x0F;

}  // namespace qta::server
