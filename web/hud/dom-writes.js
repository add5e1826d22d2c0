/**
 * Writes that leave the page alone when the value is already there, so that a changed view
 * touches only what changed in it.
 */

/** @param {HTMLElement} element @param {string} text */
export function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

/** @param {HTMLElement} element @param {string} title */
export function setTitle(element, title) {
  if (element.title !== title) element.title = title;
}

/** @param {HTMLElement} element @param {string} property @param {string} value */
export function setStyle(element, property, value) {
  if (element.style.getPropertyValue(property) !== value) element.style.setProperty(property, value);
}

/** @param {HTMLElement} element @param {boolean} hidden */
export function setHidden(element, hidden) {
  if (element.hidden !== hidden) element.hidden = hidden;
}

/** @param {HTMLElement} element @param {string} name @param {boolean} on */
export function setClass(element, name, on) {
  if (element.classList.contains(name) !== on) element.classList.toggle(name, on);
}

/** @param {HTMLElement} element @param {string} className */
export function setClassName(element, className) {
  if (element.className !== className) element.className = className;
}
