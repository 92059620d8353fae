// Program resources embedded at build time (the original carried them inside
// its executable): the announce texts and the window icon.
#pragma once

#include <cstddef>

struct EmbeddedResource {
  const char* name;
  const char* type;
  const unsigned char* data;
  size_t size;
};

// The table the build generates, ended by a record whose name is null.
extern const EmbeddedResource gEmbeddedResources[];

// The resource of that name and type (ASCII case ignored), or null.
const EmbeddedResource* FindEmbeddedResource(const char* name, const char* type);
