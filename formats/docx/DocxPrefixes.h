// Parts read through their namespace URIs: a prefix a writer bound to one of the reader's namespaces (or the
// default namespace bound to one) is renamed to the conventional prefix, so "ns0:body" reads as "w:body".
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TXML;

// Whether the part's declarations (as the parser read them) bind one of the reader's namespaces to another prefix
// or as the default namespace; only then is the tree walked.
bool NeedsConventionalPrefixes(const std::vector<std::pair<std::string, std::wstring>>& declared);
// Renames the elements and prefixed attributes of the tree, each by the declarations in scope where it stands.
void UseConventionalPrefixes(TXML& root);
// The same for a subtree read apart from its ancestors, path[0] (the root) to path[depth - 1] (its parent), whose
// declarations are in scope and which are left as they are.
void UseConventionalPrefixesWithin(TXML& subtree, TXML* const* path, size_t depth);
// The name path[depth - 1] has once renamed, by the declarations of path[0..depth).
std::string ConventionalName(TXML* const* path, size_t depth);
