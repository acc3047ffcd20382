// CList<TYPE, ARG_TYPE>: MFC's doubly linked list template. Nodes are carved from
// blocks of m_nBlockSize nodes and recycled through a free list, as MFC does; the
// blocks are released when the list becomes empty.
#pragma once

#include "MfcObject.h"

#include <new>
#include <stdlib.h>

// Keeps elements in a doubly linked chain and hands out POSITION values that are plain node
// pointers in disguise. Insertions take a node from NewNode and then repair the neighbours or the
// end pointers; removals unlink the node and give it to FreeNode. A POSITION stays usable until
// its own element is removed or the list is emptied, and must only be passed to the list it came
// from. Positions and empty-list access are mostly unchecked, so callers test for NULL or IsEmpty
// first.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject
{
protected:
    // A node lives in raw block memory: data is constructed only while the node is in the list,
    // and pNext links the free list at other times.
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

    // The block size only sets how many nodes are allocated at once; it is bounded so that
    // a block's size in bytes cannot overflow.
    static constexpr INT_PTR kMaxBlockSize = 4096;

public:
    // Allocates nothing until the first insertion. A block size of 0 or less becomes 10, and 5000
    // is cut to 4096.
    explicit CList(INT_PTR nBlockSize = 10)
        : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_pNodeFree(NULL), m_pBlocks(NULL),
          m_nBlockSize(nBlockSize <= 0 ? 10 : (nBlockSize > kMaxBlockSize ? kMaxBlockSize : nBlockSize))
    {
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty here or in the other end accessors and removers; the end pointer
    // is used without a test.
    TYPE& GetHead() { return m_pNodeHead->data; }
    const TYPE& GetHead() const { return m_pNodeHead->data; }
    TYPE& GetTail() { return m_pNodeTail->data; }
    const TYPE& GetTail() const { return m_pNodeTail->data; }

    // Both unlink through RemoveAt; the value is copied out before its node is freed.
    TYPE RemoveHead()
    {
        TYPE value = m_pNodeHead->data;
        RemoveAt((POSITION)m_pNodeHead);
        return value;
    }

    TYPE RemoveTail()
    {
        TYPE value = m_pNodeTail->data;
        RemoveAt((POSITION)m_pNodeTail);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement)
    {
        CNode* p = NewNode(NULL, m_pNodeHead, newElement);
        // NewNode has set the new node's own links; what remains is the old head's back link or,
        // in an empty list, the tail.
        if (m_pNodeHead)
            m_pNodeHead->pPrev = p;
        else
            m_pNodeTail = p;
        m_pNodeHead = p;
        return (POSITION)p;
    }

    POSITION AddTail(ARG_TYPE newElement)
    {
        CNode* p = NewNode(m_pNodeTail, NULL, newElement);
        if (m_pNodeTail)
            m_pNodeTail->pNext = p;
        else
            m_pNodeHead = p;
        m_pNodeTail = p;
        return (POSITION)p;
    }

    // Both copy the other list's elements in their order. The count is taken first, so a
    // list may be added to itself (it then holds its elements twice).
    void AddHead(CList* pNewList)
    {
        if (!pNewList)
            return;
        INT_PTR n = pNewList->m_nCount;
        // Walking backwards while pushing to the front keeps the order: adding {1, 2} to {3} gives
        // {2, 3}, then {1, 2, 3}.
        POSITION pos = pNewList->GetTailPosition();
        while (n-- > 0)
            AddHead(pNewList->GetPrev(pos));
    }

    void AddTail(CList* pNewList)
    {
        if (!pNewList)
            return;
        INT_PTR n = pNewList->m_nCount;
        POSITION pos = pNewList->GetHeadPosition();
        while (n-- > 0)
            AddTail(pNewList->GetNext(pos));
    }

    // Destroys the elements first, then frees the blocks that hold their nodes. Reading pNext
    // after the destructor call is fine because the node's memory is still allocated.
    void RemoveAll()
    {
        for (CNode* p = m_pNodeHead; p; p = p->pNext)
            p->data.~TYPE();
        m_nCount = 0;
        m_pNodeHead = m_pNodeTail = m_pNodeFree = NULL;
        while (m_pBlocks)
        {
            // The first word of a block links to the next one, so it is read before the block is
            // freed.
            void* next = *(void**)m_pBlocks;
            free(m_pBlocks);
            m_pBlocks = next;
        }
    }

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }

    // Returns the element at rPosition and moves rPosition on, to NULL after the last one.
    // rPosition must not be NULL on entry. To remove while iterating, keep a copy of the position
    // from before the call and pass that to RemoveAt.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }

    TYPE& GetAt(POSITION position) { return ((CNode*)position)->data; }
    const TYPE& GetAt(POSITION position) const { return ((CNode*)position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ((CNode*)pos)->data = newElement; }

    // Each side is repaired on its own, so removing the only node sets both head and tail to NULL
    // before FreeNode runs.
    void RemoveAt(POSITION position)
    {
        CNode* pOld = (CNode*)position;
        if (pOld == m_pNodeHead)
            m_pNodeHead = pOld->pNext;
        else
            pOld->pPrev->pNext = pOld->pNext;
        if (pOld == m_pNodeTail)
            m_pNodeTail = pOld->pPrev;
        else
            pOld->pNext->pPrev = pOld->pPrev;
        FreeNode(pOld);
    }

    // A NULL position inserts at the head; InsertAfter mirrors this by appending at the tail.
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (!position)
            return AddHead(newElement);
        CNode* pOld = (CNode*)position;
        CNode* p = NewNode(pOld->pPrev, pOld, newElement);
        // pOld->pPrev must still name the old neighbour here, so it is overwritten only after this
        // test.
        if (pOld->pPrev)
            pOld->pPrev->pNext = p;
        else
            m_pNodeHead = p;
        pOld->pPrev = p;
        return (POSITION)p;
    }

    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (!position)
            return AddTail(newElement);
        CNode* pOld = (CNode*)position;
        CNode* p = NewNode(pOld, pOld->pNext, newElement);
        if (pOld->pNext)
            pOld->pNext->pPrev = p;
        else
            m_pNodeTail = p;
        pOld->pNext = p;
        return (POSITION)p;
    }

    // Compares with TYPE's operator==. The search begins after startAfter, so passing the last hit
    // finds the next duplicate; NULL starts at the head.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const
    {
        CNode* p = startAfter ? ((CNode*)startAfter)->pNext : m_pNodeHead;
        for (; p; p = p->pNext)
            if (p->data == searchValue)
                return (POSITION)p;
        return NULL;
    }

    // Walks from the head, so the cost grows with nIndex; an index outside 0 to m_nCount - 1 gives
    // NULL.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return NULL;
        CNode* p = m_pNodeHead;
        while (nIndex--)
            p = p->pNext;
        return (POSITION)p;
    }

protected:
    // Sets only the new node's own links and raises the count; the caller must link the neighbours
    // to it.
    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value)
    {
        if (!m_pNodeFree)
        {
            // A block is a link word followed by m_nBlockSize nodes.
            size_t header = (sizeof(void*) + alignof(CNode) - 1) / alignof(CNode) * alignof(CNode);
            // The header is rounded up to keep the nodes aligned: an 8-byte pointer with 16-byte
            // node alignment gives (8 + 15) / 16 * 16 = 16.
            char* block = (char*)malloc(header + sizeof(CNode) * (size_t)m_nBlockSize);
            if (!block)
                abort();
            *(void**)block = m_pBlocks;
            m_pBlocks = block;
            CNode* nodes = (CNode*)(block + header);
            // Going from the last node down leaves nodes[0] on top of the free list, so nodes are
            // handed out in address order.
            for (INT_PTR i = m_nBlockSize - 1; i >= 0; i--)
            {
                nodes[i].pNext = m_pNodeFree;
                m_pNodeFree = &nodes[i];
            }
        }
        CNode* p = m_pNodeFree;
        m_pNodeFree = p->pNext;
        p->pPrev = pPrev;
        p->pNext = pNext;
        ::new ((void*)&p->data) TYPE(value);
        m_nCount++;
        return p;
    }

    // The node must already be unlinked. When the count reaches 0, RemoveAll walks from the head,
    // and a node still linked there would be destroyed twice.
    void FreeNode(CNode* p)
    {
        p->data.~TYPE();
        p->pNext = m_pNodeFree;
        m_pNodeFree = p;
        m_nCount--;
        if (m_nCount == 0)
            RemoveAll();
    }

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    INT_PTR m_nCount;
    CNode* m_pNodeFree;
    void* m_pBlocks;
    INT_PTR m_nBlockSize;
};
