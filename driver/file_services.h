/*
 * Declares the file and directory services as free functions that take the FileSystem to work on
 * and hold no state of their own. Answers come back as result numbers, or as a small structure
 * where a size is wanted too.
 */
#pragma once

#include <span>
#include <string_view>

#include "driver/service_results.h"
#include "platform/file_system.h"

// The work of the file and directory services; driver/services.h tells what each answers.

namespace qta::driver {

int delete_file(FileSystem& files, std::string_view name);
int find_name(FileSystem& files, std::string_view name);
int copy_file(FileSystem& files, std::string_view source, std::string_view destination);
int rename_file(FileSystem& files, std::string_view old_name, std::string_view new_name);
int create_file(FileSystem& files, std::string_view name);
FileSize file_size(FileSystem& files, std::string_view name, int unit);

int make_path(FileSystem& files, std::string_view path);
// Takes a buffer of exactly 64 characters. A blank ends the name, and what lies behind it is left
// as it was.
int get_directory(FileSystem& files, std::span<char> path);
int set_directory(FileSystem& files, std::string_view path);

// Takes 0 for the current drive and 1 to 26 for A to Z.
FreeSpace free_space(FileSystem& files, int drive);
int type_of_drive(FileSystem& files, std::string_view letter);

int check_listed_files(FileSystem& files, std::string_view directory, std::string_view list_file,
                       std::string_view groups);

}  // namespace qta::driver
