// Positions in Qt's maps, hashes and sets (their iterators and const iterators): each is one pointer to a
// node of the container's data, and the end position points at a node that holds no entry. The bodies of
// the iterator members check, step and compare positions through these helpers, which refuse a position
// that is on no entry instead of letting Qt read a key or a value outside the container.
//
// Ownership: nothing here owns a position or its container; a position is borrowed from the host's box.
// Threading: nothing here keeps state; every helper runs on the calling thread.
#pragma once

#include <QtCore/qhash.h>
#include <QtCore/qmap.h>

#include <cstring>
#include <iterator>

#include "bodies/helpers/member_support.h"

namespace rkw {

// The kind of container a position belongs to: their end positions are told apart differently.
enum class Nodes { Map, Hash };

// The node a position points at: Qt's map, hash and set positions hold that one pointer and nothing else.
template <class It>
const void* PositionNode(const It& position)
{
    static_assert(sizeof(It) == sizeof(void*), "a position is one node pointer");
    const void* node = nullptr;
    std::memcpy(&node, static_cast<const void*>(&position), sizeof node);
    return node;
}

// Whether a node holds an entry. A map's end is its header, the one node without a parent. A hash's end is
// its data block, whose first field stands where a node keeps its chain link and is always null, while the
// link of every entry points on, to the next node of the chain or to that end.
inline bool OnEntry(Nodes kind, const void* node)
{
    if (!node)
        return false;
    if (kind == Nodes::Map)
        return static_cast<const QMapNodeBase*>(node)->parent() != nullptr;
    return static_cast<const QHashData::Node*>(node)->next != nullptr;
}

// Whether a position is one of the container whose end node is `end`: an entry or that end. This is Qt's own
// test of a position, the walk from the node to the end of the data that holds it: a map node's parents
// lead to the map's header, a hash node's chain to the hash's data. It reads the nodes on that walk, so the
// position must be one of a container that still exists.
inline bool InContainer(Nodes kind, const void* node, const void* end)
{
    if (!node)
        return false;
    if (kind == Nodes::Map) {
        auto* at = static_cast<const QMapNodeBase*>(node);
        while (at->parent())
            at = at->parent();
        return at == end;
    }
    auto* at = static_cast<const QHashData::Node*>(node);
    while (at->next)
        at = at->next;
    return at == end;
}

// The test before a key or a value is read at a position: E_POINTER for a box over null or a missing
// result location, DISP_E_BADINDEX for a null or end position.
template <class It, class R>
HRESULT CheckEntry(Nodes kind, const It* position, R* result)
{
    if (!position || !result)
        return E_POINTER;
    return OnEntry(kind, PositionNode(*position)) ? S_OK : DISP_E_BADINDEX;
}

// Prefix ++ (step 1) or -- (step -1) on the wrapped position, and a copy of where it arrived, boxed under
// the position's own name. Stepping on from a position that is on no entry, or back from a null one, is
// refused with DISP_E_BADINDEX and the position stays; a step back from the first entry is Qt's.
template <class It>
HRESULT StepPosition(Nodes kind, void* instance, CStaticWrappersManager* manager, const char16_t* name,
                     IDispatch** result, int step)
{
    It* self = static_cast<It*>(instance);
    if (!self || !result)
        return E_POINTER;
    const void* node = PositionNode(*self);
    if (step > 0 ? !OnEntry(kind, node) : !node)
        return DISP_E_BADINDEX;
    return BoxCopy<It>(manager, name, result, [&]() -> It& { return step > 0 ? ++*self : --*self; });
}

// operator== (equal) or operator!= on the wrapped position and the one behind the argument's box, which is
// a position of the same container type: the two node pointers are compared.
template <class It>
HRESULT ComparePositions(void* instance, IDispatch* other, LONG* result, bool equal)
{
    const It* self = static_cast<const It*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<1> args;
    void* position = nullptr;
    if (HRESULT hr = args.Get(other, false, &position, BoxedClass<It>()); FAILED(hr))
        return hr;
    StoreValue(result, (*self == *static_cast<const It*>(position)) == equal);
    return args.Last();
}

// erase(iterator) of a map or a hash (C): the argument must be a position of the wrapped container, an entry or
// its end, which Qt gives back unchanged. A null position, or one of another container, whose node Qt would
// unlink and free, is refused with DISP_E_BADINDEX and nothing changes. The result is boxed before the entry
// goes, so a boxing failure removes nothing.
template <class C>
HRESULT EraseAtPosition(Nodes kind, void* instance, CStaticWrappersManager* manager, const char16_t* name,
                        IDispatch* argument, IDispatch** result)
{
    C* self = static_cast<C*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<1> args;
    void* position = nullptr;
    // The position is of the class of the result, whose factory name the member gives.
    if (HRESULT hr = args.Get(argument, false, &position, ArgClass{name, nullptr}); FAILED(hr))
        return hr;
    auto& at = *static_cast<typename C::iterator*>(position);
    if (!InContainer(kind, PositionNode(at), PositionNode(self->constEnd())))
        return DISP_E_BADINDEX;
    return BoxCopyFirst<typename C::iterator>(manager, name, result, [&] {
        if (kind == Nodes::Map && !self->isDetached() && typename C::const_iterator(at) != self->constEnd()) {
            // Qt finds the entry again in a shared map's copy by its key and a count of equal keys before
            // it, and misses by one entry when that count stops at a smaller key: found by its place instead.
            const auto place = std::distance(self->constBegin(), typename C::const_iterator(at));
            self->detach();
            return self->erase(std::next(self->begin(), place));
        }
        return self->erase(at);
    });
}

}  // namespace rkw
