set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Loadable programs carry their own copy of the libraries and export only their entry point.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Amounts must come out the same on every processor, so multiply-add is never fused.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers -ffp-contract=off)

# A unique symbol would keep a program loaded after it has ended. The two warnings
# misfire on plain std::string concatenation in g++ 12.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  add_compile_options(-Werror -Wshadow=local -fno-gnu-unique -Wno-restrict -Wno-stringop-overread)
endif()

if(QTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr,null,alignment
                      -fno-sanitize-recover=all)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QTA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  link_libraries(atomic)
endif()

# Both only shorten the build, so they are used where they happen to be installed.
find_program(QTA_CCACHE ccache)
if(QTA_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QTA_CCACHE})
endif()
find_program(QTA_LLD ld.lld)
if(QTA_LLD)
  add_link_options(-fuse-ld=lld)
endif()
