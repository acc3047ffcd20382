// Node list operations that the fan speed curve and the voltage/frequency curve share:
// both keep their nodes as owned pointers in a CList.
#pragma once

#include <windows.h>

#include "Mfc.h"

// Puts a new node before the position, else after the other one, else at the tail.
template <class TNode>
void PlaceCurveNode(CList<TNode*, TNode*>& list, POSITION before, POSITION after, TNode* node)
{
    if (before)
        list.InsertBefore(before, node);
    else if (after)
        list.InsertAfter(after, node);
    else
        list.AddTail(node);
}

// Takes the node out of the list and deletes it; a curve keeps at least one node, and a
// node that is not in the list stays where it is. 1 = removed.
template <class TNode>
int RemoveCurveNode(CList<TNode*, TNode*>& list, TNode* node)
{
    if (list.GetCount() < 2 || !node)
        return 0;
    POSITION pos = list.Find(node);
    if (!pos)
        return 0;
    list.RemoveAt(pos);
    delete node;
    return 1;
}
