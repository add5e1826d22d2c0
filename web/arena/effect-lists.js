/**
 * The short-lived pieces of the class effects' art kept in plain lists: a list holds at most
 * so many, the oldest giving way, and a piece goes once its time is over.
 */

/** @template T @param {T[]} list @param {T} item @param {number} most */
export function pushCapped(list, item, most) {
  if (list.length >= most) list.shift();
  list.push(item);
}

/** Keeps, in order, the pieces that have not ended by now. @template {{ until: number }} T @param {T[]} list @param {number} now */
export function dropEnded(list, now) {
  let kept = 0;
  for (let i = 0; i < list.length; i++) if (now < list[i].until) list[kept++] = list[i];
  list.length = kept;
}
