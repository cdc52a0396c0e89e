# Values fixed when the program is built. The program may override most of them
# from VELMORAN_* environment variables for development (see README).
set(VELMORAN_HOME_SITE_HOST "home.velmoran.net" CACHE STRING "Host of the home VYR site")
set(VELMORAN_SEARCH_ENDPOINT "https://duckduckgo.com/" CACHE STRING "Web search endpoint (path /)")
set(VELMORAN_REGISTRY_BASE "https://registry.velmoran.net/registry" CACHE STRING "VYR provider registry base address")
set(VELMORAN_REGISTRY_KEY_ID "velmoran-root-2026" CACHE STRING "Key id of the registry root key")
set(VELMORAN_REGISTRY_PUBLIC_KEY "pzHbEoDuxbADos/MpiM0qF6Udu53fwXc3F0/I2/wRDM=" CACHE STRING "Registry Ed25519 public key, base64")
set(VELMORAN_REGISTRY_OPERATOR_DOMAIN "velmoran.net" CACHE STRING "Registry operator's domain")
set(VELMORAN_IDENTITY_ORIGIN "https://kuvo.velmoran.net" CACHE STRING "Identity service origin")
set(VELMORAN_CLIENT_ID "CsKj70omTRoIrgdD8BFmnVEvs4oFwaqf3caUHxk5" CACHE STRING "Identity service client identifier")

set(VELMORAN_VERSION "${PROJECT_VERSION}")
string(TIMESTAMP VELMORAN_BUILD_DATE "%Y-%m-%d" UTC)

# Release tag: the nearest "v" tag, commits since, and the commit id. A clone
# without such a tag falls back to "g" + the abbreviated commit id.
find_package(Git QUIET)
set(VELMORAN_RELEASE_TAG "unknown")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --long --match "v[0-9]*"
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE described
                  RESULT_VARIABLE described_rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(described_rc EQUAL 0)
    set(VELMORAN_RELEASE_TAG "${described}")
  else()
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE commit
                    RESULT_VARIABLE commit_rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commit_rc EQUAL 0)
      set(VELMORAN_RELEASE_TAG "g${commit}")
    endif()
  endif()
endif()

configure_file(${CMAKE_SOURCE_DIR}/src/common/build_settings.hpp.in
               ${CMAKE_BINARY_DIR}/generated/velmoran/build_settings.hpp @ONLY)
