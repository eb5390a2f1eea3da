// Lists of 8-bit strings with an object per item (TStrings, TStringList), each list with its
// own case flag and comparison locale, and the UTF-16 twin TWideStringList.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/runtime/Persistent.h"
#include "foundation/strings/StringEntries.h"

class TStream;

// <windows.h> defines GetObject as GetObjectA. Where it arrives before this header or after it (files compiled
// in one batch meet it anywhere), the lists still declare GetObject under its own name, and GetObjectA takes the
// calls written where the macro is on.
#pragma push_macro("GetObject")
#undef GetObject

class TStrings : public TPersistent {
public:
    virtual const std::string& Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual void* GetObject(int) const { return nullptr; }
    void* GetObjectA(int index) const { return GetObject(index); }
    virtual std::string GetTextStr() const;
    virtual void Put(int index, const std::string& s);
    virtual void PutObject(int index, void* obj);
    virtual void SetCapacity(int n);
    virtual void SetUpdateState(bool updating);
    virtual void SetTextStr(const std::string& text);
    virtual int Add(const std::string& s);
    virtual int AddObject(const std::string& s, void* obj);
    virtual void AddStrings(const TStrings& other);
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int i, int j);
    virtual int IndexOf(const std::string& s) const;
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void LoadFromFile(const std::string& name);
    virtual void LoadFromStream(TStream& stream);
    virtual void Move(int from, int to);
    virtual void SaveToFile(const std::string& name) const;
    virtual void SaveToStream(TStream& stream) const;

    void DeclareStoredData(TStoredDataReader& reader) override;
    void Assign(TPersistent* source) override;

    void BeginUpdate();
    void EndUpdate();
    int IndexOfObject(void* obj) const;
    void InsertObject(int index, const std::string& s, void* obj);

    int Count() const { return GetCount(); }
    int Capacity() const { return capacity_; }
    const std::string& operator[](int i) const { return Get(i); }

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool b) { caseSensitive_ = b; }
    bool Ordinal() const { return ordinal_; }
    void SetOrdinal(bool b) { ordinal_ = b; }
    uint32_t Locale() const { return locale_; }
    void SetLocale(uint32_t lcid) { locale_ = lcid; }

protected:
    void ReadData(TStoredDataReader& reader);
    // Comparison inside the list's own locale, by its case flag (byte order when ordinal and asked).
    int CompareItems(const char* a, const char* b, bool allowOrdinal) const;

    int updateCount_ = 0;
    int capacity_ = 0;
    bool caseSensitive_ = false;
    bool ordinal_ = false;
    uint32_t locale_ = 0;  // 0: the current comparison locale
};

// BeginUpdate/EndUpdate for the length of a scope.
class TUpdateScope {
public:
    explicit TUpdateScope(TStrings& list) : list_(list) { list_.BeginUpdate(); }
    ~TUpdateScope() { list_.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TStrings& list_;
};

class TStringList : public TStrings {
public:
    ~TStringList() override = default;

    const std::string& Get(int index) const override { return items_.S(index); }
    int GetCount() const override { return items_.Count(); }
    void* GetObject(int index) const override { return items_.Obj(index); }
    void Put(int index, const std::string& s) override { items_.S(index) = s; }
    void PutObject(int index, void* obj) override { items_.SetObj(index, obj); }
    int Add(const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int i, int j) override;
    int IndexOf(const std::string& s) const override;
    void SetCapacity(int n) override;

    // The first position whose item is not less than s; true when an item equals s.
    virtual bool Find(const std::string& s, int& index) const;
    virtual void Sort();

    void SetCount(int n);
    void Remove(const std::string& s);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool b);
    const char* BrokenInvariant() const { return items_.BrokenInvariant(); }  // Invariants.h

private:
    void Grow();
    void QuickSort(int low, int high);

    TStringEntries<std::string> items_;
    bool sorted_ = false;
};

class TWideStringList : public TObject {
public:
    const std::wstring& Get(int i) const { return items_.S(i); }
    void* GetObject(int i) const { return items_.Obj(i); }
    void* GetObjectA(int i) const { return GetObject(i); }
    void Put(int i, const std::wstring& s) { items_.S(i) = s; }
    void PutObject(int i, void* obj) { items_.SetObj(i, obj); }
    int Count() const { return items_.Count(); }
    const std::wstring& operator[](int i) const { return items_.S(i); }
    // Both return the new count (the new item's index + 1).
    int Add(const std::wstring& s);
    int AddObject(const std::wstring& s, void* obj);
    void Insert(int i, const std::wstring& s);
    void Delete(int i);
    void Move(int from, int to);
    void Exchange(int i, int j);
    void Clear();
    std::wstring GetText() const;
    void SetText(const std::wstring& text);
    int IndexOf(const std::wstring& s) const;
    void Sort();
    void SetCapacity(int n);
    void Grow();

    int Capacity() const { return items_.Capacity(); }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool b) { caseSensitive_ = b; }
    uint32_t Locale() const { return locale_; }
    void SetLocale(uint32_t lcid) { locale_ = lcid; }
    const char* BrokenInvariant() const { return items_.BrokenInvariant(); }  // Invariants.h

private:
    void QuickSort(int low, int high);

    TStringEntries<std::wstring> items_;
    uint32_t locale_ = 0;
    bool caseSensitive_ = false;
};

#pragma pop_macro("GetObject")

// Type-ahead lookup: the index of the first item beginning with key; with shrink (sorted
// lists only), the item nearest to the longest prefix of key that some item has.
int FindByPrefix(const TStrings& list, const std::string& key, bool shrink);
int FindByPrefixW(const TWideStringList& list, const std::wstring& key, bool shrink);
