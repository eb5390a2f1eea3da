// Benchmarks of the operations the engine hammers: pointer lists and their pool, string
// lists (locale-aware and byte-order), byte buffers and format records.
#include <algorithm>
#include <string>
#include <vector>

#include "Bench.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "foundation/strings/StringList.h"

namespace {

// The generator starts from a fixed seed and wraps modulo 2^32, so every run gets the same words
// and timings stay comparable. A word's length is drawn before its letters advance the state, and
// ranges from 3 to 10: for the first word 12345 >> 7 is 96, 96 % 8 is 0, so it has 3 letters.
std::vector<std::string> Words(int n) {
    std::vector<std::string> out;
    uint32_t x = 12345;
    for (int i = 0; i < n; ++i) {
        std::string w;
        int len = 3 + static_cast<int>((x >> 7) % 8);
        for (int k = 0; k < len; ++k) {
            x = x * 1103515245 + 12345;
            // The letter comes from bit 16 upward because the low bits of such a generator repeat
            // after short periods.
            w.push_back(static_cast<char>('a' + (x >> 16) % 26));
        }
        out.push_back(w);
    }
    return out;
}

void RunFoundationBenchmarks() {
    // A const integer with a constant initializer can be read inside the lambdas below without
    // being captured.
    const long kItems = 1000000;
    Bench("TList.Add (one list, 1M items)", kItems, [] {
        TList l;
        for (long i = 0; i < kItems; ++i) l.Add(reinterpret_cast<void*>(i));
        gBenchSink = reinterpret_cast<uintptr_t>(l.Last());
    });
    Bench("NewList + 3 Adds + ReleaseList", kItems, [] {
        for (long i = 0; i < kItems; ++i) {
            // Each round gives its list back before asking for the next, so this loop holds one
            // list at a time.
            TList* l = NewList();
            l->Add(nullptr);
            l->Add(nullptr);
            l->Add(nullptr);
            ReleaseList(l);
        }
    });
    Bench("TList as a stack: Add/DeleteLast at depth 100", kItems, [] {
        TList l;
        // The 100 items put in first keep the depth swinging between 100 and 101 in the timed
        // loop.
        for (int i = 0; i < 100; ++i) l.Add(nullptr);
        for (long i = 0; i < kItems; ++i) {
            l.Add(reinterpret_cast<void*>(i));
            l.DeleteLast();
        }
    });
    Bench("TList.Insert at 0 (20K items)", 20000, [] {
        TList l;
        // Item i goes in front of i others, so the index shifts add up to about 200 million; this
        // is why the count is far below a million.
        for (long i = 0; i < 20000; ++i) l.Insert(0, reinterpret_cast<void*>(i));
    });
    Bench("TList.IndexOf (1K items, 10K lookups)", 10000, [] {
        TList l;
        for (long i = 0; i < 1000; ++i) l.Add(reinterpret_cast<void*>(i));
        long found = 0;
        // Value v was added at index v, so the lookups run evenly over the whole list, ten times
        // through.
        for (long i = 0; i < 10000; ++i) found += l.IndexOf(reinterpret_cast<void*>(i % 1000));
        gBenchSink = found;
    });
    Bench("TList.SortAsIntegers (1M random)", kItems, [] {
        TList l;
        uint32_t x = 1;
        for (long i = 0; i < kItems; ++i) {
            x = x * 1664525 + 1013904223;
            // The cast makes values from 2^31 upward negative, so the sort sees both signs.
            // Filling the list is inside the timed body too.
            l.AddInt(static_cast<int32_t>(x));
        }
        l.SortAsIntegers();
        gBenchSink = l.IntAt(0);
    });

    const std::vector<std::string> words = Words(100000);
    const std::vector<std::string> some(words.begin(), words.begin() + 20000);
    Bench("TStringList sorted Add, locale compare (20K random)", 20000, [&] {
        TStringList l;
        // Sorting is switched on while the list is empty, so each Add has to find the word's
        // place.
        l.SetSorted(true);
        for (const std::string& w : some) l.Add(w);
        gBenchSink = l.Count();
    });
    Bench("TStringList sorted Add, ordinal (20K random)", 20000, [&] {
        TStringList l;
        l.SetCaseSensitive(true);
        l.SetOrdinal(true);
        l.SetSorted(true);
        for (const std::string& w : some) l.Add(w);
        gBenchSink = l.Count();
    });
    {
        // Built outside the timed bodies and shared by the next two benchmarks: one looks up words
        // that were all added, the other reads them back in order.
        TStringList ordinal;
        ordinal.SetCaseSensitive(true);
        ordinal.SetOrdinal(true);
        ordinal.SetSorted(true);
        for (const std::string& w : words) ordinal.Add(w);
        Bench("TStringList.Find, ordinal (100K in 100K)", 100000, [&] {
            long hits = 0;
            int index;
            for (const std::string& w : words) hits += ordinal.Find(w, index);
            gBenchSink = hits;
        });
        Bench("TStringList sorted Add in order, ordinal (100K)", 100000, [&] {
            TStringList l;
            l.SetCaseSensitive(true);
            l.SetOrdinal(true);
            l.SetSorted(true);
            // The source is already sorted, so each word belongs at or after the end of what is
            // there.
            for (int i = 0; i < ordinal.Count(); ++i) l.Add(ordinal[i]);
            gBenchSink = l.Count();
        });
    }
    Bench("TStringList.Sort, locale compare (100K)", 100000, [&] {
        TStringList l;
        for (const std::string& w : words) l.Add(w);
        // The words go in unsorted, and switching sorting on orders them all at once, unlike the
        // sorted Add benchmarks above.
        l.SetSorted(true);
        gBenchSink = l.Count();
    });

    Bench("TMemory.AppendByte (10M)", 10000000, [] {
        TMemory m;
        for (long i = 0; i < 10000000; ++i) m.AppendByte(static_cast<uint8_t>(i));
        gBenchSink = m.Length();
    });
    Bench("AppendFormatRecord (1M)", kItems, [] {
        TMemory m;
        for (long i = 0; i < kItems; ++i) AppendFormatRecord(m, static_cast<uint8_t>(i % 23), i);
        gBenchSink = m.Length();
    });
    Bench("TMemory.Insert 7 bytes mid-buffer (64 KB, 100K)", 100000, [] {
        TMemory m;
        std::string block(65536, 'x');
        m.SetString(block);
        for (long i = 0; i < 100000; ++i) {
            // The record goes in at the middle and the same 7 bytes come out again, so the buffer
            // is back at 65,536 bytes after each round. A record of another size would make it
            // drift.
            InsertFormatRecord(m, 32768, 1, i);
            m.Delete(32768, 7);
        }
        gBenchSink = m.Length();
    });
    Bench("GetParProp/SetParProp over 24 props (1M recs)", kItems, [] {
        TParFormatRec rec{};
        long sum = 0;
        for (long i = 0; i < kItems; ++i) {
            int p = static_cast<int>(i % kParPropCount);
            SetParProp(rec, p, static_cast<int32_t>(i));
            sum += GetParProp(rec, p);
        }
        gBenchSink = sum;
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("foundation", RunFoundationBenchmarks);
