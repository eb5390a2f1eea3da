// Parts read through their namespace URIs: a prefix a writer bound to one of the reader's namespaces (or the
// default namespace bound to one) is renamed to the conventional prefix, so "ns0:body" reads as "w:body".
#pragma once
#include <string_view>

class TXML;

// Whether the part's bytes bind one of the reader's namespaces to another prefix or as the default namespace;
// only then is the tree walked.
bool NeedsConventionalPrefixes(std::string_view xml);
// Renames the elements and prefixed attributes of the tree, each by the declarations in scope where it stands.
void UseConventionalPrefixes(TXML& root);
