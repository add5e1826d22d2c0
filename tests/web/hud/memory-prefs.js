// A settings store over a Map, for the heads-up display's tests, harness and benchmarks.

/** @param {Record<string, string>} [entries] stored texts by key, without the "cv." prefix */
export function memoryPrefs(entries = {}) {
  const map = new Map(Object.entries(entries));
  return { get: (name) => map.get(name) ?? '', set: (name, text) => map.set(name, String(text)), remove: (name) => map.delete(name) };
}
